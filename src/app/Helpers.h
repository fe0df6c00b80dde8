#pragma once

#include "Prompter.h"

#include <QString>
#include <cstdint>

// Small routines shared across the program: names, number and date texts, packed dates, files, dialogs.
namespace kovrel {

using PackedDate = std::uint16_t;

inline const QString kPustaData = QStringLiteral("__/__/____");
inline const QString kTytulOstrzezenia = QStringLiteral("OSTRZEŻENIE");
inline const QString kTytulPytania = QStringLiteral("PYTANIE");

QString nazwaSrodowiska(int srodowisko);
QString nazwaModulu(int modul);
QString literaModulu(int modul);

QString obetnij(const QString& tekst);
std::int32_t naLiczbe(const QString& tekst);
double naLiczbeRzeczywista(const QString& tekst);
QString liczbaNaTekst(double wartosc, int szerokosc, int miejsca);
QString calkowitaNaTekst(double wartosc);
QString powtorzZnak(QChar znak, int ile);
QString zerami(int szerokosc, long long wartosc);
// The Polish form of a word for a count: jeden for 1, kilka for 2-4 (but not 12-14, and so on for 22-24 …),
// wiele for the rest ("1 nowa", "3 nowe", "5 nowych").
QString odmiana(long long ile, const QString& jeden, const QString& kilka, const QString& wiele);

QString dzisiaj();
PackedDate dataNaLiczbe(const QString& data);
QString liczbaNaDate(PackedDate wartosc);
QString nastepnyDzien(const QString& data);
QString poprzedniDzien(const QString& data);
PackedDate dodajDni(PackedDate data, int dni);
// Packed date of a day, month and year (arithmetic modulo 65536, as the stored form has it).
PackedDate spakujDate(int dzien, int miesiac, int rok);

// Copies the file whole or not at all: the bytes go to a temporary file beside the target, which takes the target's
// name only once complete, so a copy cut short (a full disk, a size limit) leaves no part of a file under that name.
// Without nadpisz an existing target fails the copy and stays untouched; with it, it is replaced only by the complete
// copy. The copies Kovrel makes of invoice and PDF files (exports, saved previews, the moves to the sent folder
// through przeniesPlik) go through here; a file renamed within its volume (the take-over's signed copy) is not
// copied at all.
bool kopiujPlik(const QString& zrodlo, const QString& cel, bool nadpisz);
// Copies the file (never over an existing target) and, when asked, deletes the source once the copy is complete
// and written through to the disk. False when the copy failed; the source is then where it was.
bool przeniesPlik(const QString& zrodlo, const QString& cel, bool usunZrodlo);
// True for a bare file name: not empty, not "." or "..", and nothing that leads into another folder or device
// (separators, a drive's colon, control characters).
bool jestNazwaPliku(const QString& nazwa);
// The name under which Windows keeps a file: trailing dots and blanks dropped. Kovrel names its files so on every
// system, so that a name built from parts that may be empty comes out the same everywhere.
QString nazwaJakWindows(const QString& nazwa);
// The name a copy of one of Kovrel's invoice files takes outside the program folder, where a double click opens it:
// the name with the extension its contents call for at the end. The files kept in the program folder carry ".xml"
// inside their name, before the KSeF number and the kind ("FksefFA1800001.xml.<KSeF number>.upo"); that ".xml"
// moves to the end ("FksefFA1800001.<KSeF number>.upo.xml"). A PDF ("….pdf") keeps its ".pdf" and loses the inner
// ".xml" too. Every other file is XML and gets ".xml" at the end. Nothing else of the name changes, so the KSeF
// number stays in it and distinct files keep distinct names.
QString nazwaKopiiDoArchiwum(const QString& nazwa);
bool usunPlik(const QString& sciezka);
bool utworzFolder(const QString& sciezka);

void ostrzezenie(const QString& tresc);
// A question closed without a button answers PrzyciskBrak: callers go on only on the button that says so.
int pytanie(const QString& tresc, const QString& tytul, ButtonSet przyciski, int domyslny = PrzyciskBrak);

} // namespace kovrel
