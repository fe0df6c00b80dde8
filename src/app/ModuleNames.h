#pragma once

#include <QString>
#include <array>

namespace kovrel {

struct NazwaModulu
{
    int numer;
    QString nazwa;
};

const std::array<NazwaModulu, 21>& nazwyModulow();

} // namespace kovrel
