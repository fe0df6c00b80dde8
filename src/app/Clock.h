#pragma once

#include <QDate>

namespace kovrel {

// Source of "today"; replaceable so that date-dependent behaviour can be tested on a fixed day.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDate day) : m_day(day) {}
    QDate today() const override { return m_day; }
    void setDay(QDate day) { m_day = day; }

private:
    QDate m_day;
};

const Clock& zegar();
// Installs a clock (not owned); nullptr restores the system clock.
void ustawZegar(const Clock* c);

} // namespace kovrel
