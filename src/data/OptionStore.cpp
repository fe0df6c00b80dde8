#include "OptionStore.h"

namespace kovrel {

namespace {

Status zKluczem(const QString& klucz, const Status& s)
{
    return s ? s : Status::failure(QStringLiteral("opcja \"%1\": %2").arg(klucz, s.error()));
}

} // namespace

QString OptionStore::czytajOpcje(const QString& klucz) const
{
    auto r = m_baza.query(QStringLiteral("select op_wartosc from opcje where op_opcja=:klucz"),
                          {{QStringLiteral(":klucz"), klucz}});
    if (!r || r->isEmpty())
        return {};
    return r->value(0, 0).toString();
}

Status OptionStore::ustawOpcje(const QString& klucz, const QString& wartosc)
{
    return ustawOpcje(OptionList{{klucz, wartosc}});
}

Status OptionStore::ustawOpcje(const OptionList& opcje)
{
    // One commit for the whole request: each commit waits for the disk, and a request is written before every
    // host run of a batch. A request that cannot be written whole leaves none of its keys behind.
    const bool transakcja = m_baza.begin().ok();
    for (const auto& [klucz, wartosc] : opcje) {
        const db::Params p{{QStringLiteral(":klucz"), klucz}};
        Status s = m_baza.exec(QStringLiteral("delete from opcje where op_opcja=:klucz"), p);
        if (s)
            s = m_baza.exec(QStringLiteral("insert into opcje (op_opcja, op_wartosc) values (:klucz, :wartosc)"),
                            {{QStringLiteral(":klucz"), klucz}, {QStringLiteral(":wartosc"), wartosc}});
        if (!s) {
            if (transakcja)
                m_baza.rollback();
            return zKluczem(klucz, s);
        }
    }
    if (transakcja)
        if (auto s = m_baza.commit(); !s) {
            m_baza.rollback();
            return s;
        }
    return {};
}

Status OptionStore::usunOpcje(const QString& klucz)
{
    return zKluczem(klucz, m_baza.exec(QStringLiteral("delete from opcje where op_opcja=:klucz"),
                                       {{QStringLiteral(":klucz"), klucz}}));
}

} // namespace kovrel
