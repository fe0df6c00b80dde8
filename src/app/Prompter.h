#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kovrel {

// Standard button identifiers, as the message boxes of the host platform number them.
enum Button : int {
    // No button was pressed: the question was closed with Esc or the window's close button. Whatever the question's
    // wording, it means "leave everything as it is"; a caller acts only on the one button that says go on.
    PrzyciskBrak = 0,
    PrzyciskOk = 1,
    PrzyciskAnuluj = 2,
    PrzyciskTak = 6,
    PrzyciskNie = 7,
};

// Button sets a question can offer.
enum class ButtonSet { Ok, OkAnuluj, TakNie, TakNieAnuluj };

// The platform's standard boxes and pickers (messages, questions, the error box, file and folder pickers) and the
// lists' column chooser and PDF preview go through this seam: the core calls it, the UI implements it with real
// dialogs, and tests install a scripted implementation so that no scenario blocks on them. The program's own forms
// (the date dialog, the certificate windows, the string grid's column chooser, the print dialog) are opened modally
// by the routines that own them; a test that opens one answers it through the event loop.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A message box with one OK button (warnings "OSTRZEŻENIE", the date edit's "BŁĄD" boxes).
    virtual void komunikat(const QString& tresc, const QString& tytul) = 0;
    // A question; answers the identifier of the pressed button (Przycisk), PrzyciskBrak when it was closed without
    // one. domyslny is the button Enter presses (PrzyciskBrak: the set's first).
    virtual int pytanie(const QString& tresc, const QString& tytul, ButtonSet przyciski, int domyslny) = 0;
    // The platform's standard error dialog for an error that a handler did not catch.
    virtual void blad(const QString& tresc) = 0;
    // Standard open-file dialog; empty text when cancelled.
    virtual QString wybierzPlik(const QString& tytul, const QString& folder, const QString& filtr) = 0;
    // Standard save-file dialog proposing a path; empty text when cancelled. Nothing is saved by default.
    virtual QString wybierzPlikDoZapisu(const QString& tytul, const QString& sciezka, const QString& filtr)
    {
        Q_UNUSED(tytul);
        Q_UNUSED(sciezka);
        Q_UNUSED(filtr);
        return {};
    }
    // Standard folder dialog proposing a folder; empty text when cancelled. Nothing is chosen by default.
    virtual QString wybierzFolder(const QString& tytul, const QString& folder)
    {
        Q_UNUSED(tytul);
        Q_UNUSED(folder);
        return {};
    }
    // The column chooser over the titles given, each ticked when visible: answers what the user ticked, one value
    // per title, or nothing when the chooser was left without "&Wpis". Nothing is chosen by default.
    virtual QList<bool> wybierzKolumny(const QStringList& tytuly, const QList<bool>& widoczne)
    {
        Q_UNUSED(tytuly);
        Q_UNUSED(widoczne);
        return {};
    }
    // Modal PDF preview; false when it could not be shown.
    virtual bool pokazPdf(const QString& sciezka, const QString& tytul) = 0;
};

Prompter& prompter();
// Installs the implementation used from now on (not owned) and answers the one it replaces (nullptr: the silent
// default); nullptr restores the silent default.
Prompter* ustawPrompter(Prompter* p);

} // namespace kovrel
