#pragma once

#include "data/Sqlite.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace kovrel::hostsim {

// The simulated KSeF service's storage, a folder beside the host database:
//   holmo-ksef/index.sqlite            one row per stored invoice, so that queries never parse XML
//   holmo-ksef/zakupy/yyyyMM/<n>.xml   invoices of other sellers, addressed to the buyers they name
//   holmo-ksef/wyslane/<ref>.xml       invoices sent through the simulator, byte for byte as they were sent
class Store
{
public:
    static constexpr const char* kFolderName = "holmo-ksef";

    // An invoice held for its buyer.
    struct Purchase
    {
        QString ksefNumber;
        QString file;     // relative to the store folder
        QString linkPath; // KOD I path without the host
    };

    // An invoice the company sent.
    struct Sent
    {
        QString reference;
        QString sessionReference;
        QString file;    // relative to the store folder
        QString context; // NIP key of the sending session
        int environment = 0;
        QString sellerNip;
        QString issueDate;     // P_1, yyyy-mm-dd
        QString invoiceNumber; // P_2
        QString kind;          // RodzajFaktury
        QString formCode;      // "FA (3)"
        QString hash;          // Base64 SHA-256 of the file
        QString linkPath;
        QString sentAt;     // ISO date-time with offset
        QString ksefNumber; // empty until numbered
        QString numberedAt;
    };

    // `programFolder` is the host's folder; the store lives in its subfolder kFolderName.
    explicit Store(const QString& programFolder);

    Status open();
    db::Database& index() { return m_index; }
    const QString& folder() const { return m_folder; }
    QString indexPath() const;
    QString absolute(const QString& relativePath) const;

    // Reserves `count` consecutive values of the store's running counter and answers the first.
    Result<quint64> reserveCounter(quint64 count);

    std::optional<Purchase> findPurchase(const QString& ksefNumber);
    std::optional<Sent> findSentByReference(const QString& reference);
    std::optional<Sent> findSentByKsefNumber(const QString& ksefNumber);
    // An invoice the service already holds with this seller, kind and number, in that environment: what makes the
    // next one a duplicate.
    std::optional<Sent> findDuplicate(const QString& sellerNip, const QString& kind, const QString& number,
                                      int environment);
    // Keeps the exact bytes under wyslane/ and records the send.
    Status addSent(Sent& sent, const QByteArray& bytes);
    Status setKsefNumber(const QString& reference, const QString& ksefNumber, const QString& numberedAt);

private:
    std::optional<Sent> findSent(const QString& column, const QString& value);

    QString m_folder;
    db::Database m_index;
};

} // namespace kovrel::hostsim
