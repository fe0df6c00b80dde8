/*
 * Declares the fixed table that nazwaModulu scans for a module's name.
 */
#pragma once

#include <QString>
#include <array>

namespace kovrel {

struct ModuleName
{
    int numer;
    QString nazwa;
};

const std::array<ModuleName, 21>& nazwyModulow();

} // namespace kovrel
