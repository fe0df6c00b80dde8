#include "Prompter.h"

namespace kovrel {

namespace {

// Until the UI installs its dialogs nothing is shown and no question gets an answer.
class SilentPrompter : public Prompter
{
public:
    void komunikat(const QString&, const QString&) override {}
    int pytanie(const QString&, const QString&, ButtonSet, int) override { return PrzyciskBrak; }
    void blad(const QString&) override {}
    QString wybierzPlik(const QString&, const QString&, const QString&) override { return {}; }
    bool pokazPdf(const QString&, const QString&) override { return false; }
};

SilentPrompter g_cichy;
Prompter* g_prompter = nullptr;

} // namespace

Prompter& prompter()
{
    return g_prompter ? *g_prompter : g_cichy;
}

Prompter* ustawPrompter(Prompter* p)
{
    Prompter* poprzedni = g_prompter;
    g_prompter = p;
    return poprzedni;
}

} // namespace kovrel
