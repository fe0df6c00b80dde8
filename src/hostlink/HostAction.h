#pragma once

#include "HostRunner.h"

namespace kovrel {

// One action of the user for the length of its host runs (a batch of them, or one run with its request): what the
// runner asks before a run (whether to go on with an expired authentication record) is asked at the first run
// only, and the answer holds until the outermost action ends. The runner opens one around every call of its own;
// a caller whose batch is its own loop opens one around the loop.
class HostAction
{
public:
    // A new action starts with no refusal of its own.
    explicit HostAction(HostRunner& host) : m_host(host)
    {
        if (m_host.m_akcje++ == 0)
            m_host.m_odmowa = false;
    }
    ~HostAction()
    {
        if (--m_host.m_akcje == 0)
            m_host.m_zgodaNaWygasly = false;
    }
    HostAction(const HostAction&) = delete;
    HostAction& operator=(const HostAction&) = delete;

private:
    HostRunner& m_host;
};

} // namespace kovrel
