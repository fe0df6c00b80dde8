/*
 * Hands out the installed clock, or a built-in one reading the system date when none is.
 */
#include "Clock.h"

namespace kovrel {

namespace {
const Clock g_systemowy;
const Clock* g_zegar = nullptr;
} // namespace

QDate Clock::today() const
{
    return QDate::currentDate();
}

const Clock& zegar()
{
    return g_zegar ? *g_zegar : g_systemowy;
}

void ustawZegar(const Clock* c)
{
    g_zegar = c;
}

} // namespace kovrel
