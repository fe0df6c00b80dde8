// Display names of the host's modules. They belong to the deployment: replace the placeholders below with the
// names of the calling product's modules. Only the numbers are fixed.
#include "ModuleNames.h"

namespace kovrel {

const std::array<ModuleName, 21>& nazwyModulow()
{
    static const std::array<ModuleName, 21> tabela{{
        {5, QStringLiteral("Moduł 5")},   {12, QStringLiteral("Moduł 12")}, {13, QStringLiteral("Moduł 13")},
        {15, QStringLiteral("Moduł 15")}, {16, QStringLiteral("Moduł 16")}, {17, QStringLiteral("Moduł 17")},
        {18, QStringLiteral("Moduł 18")}, {19, QStringLiteral("Moduł 19")}, {20, QStringLiteral("Moduł 20")},
        {21, QStringLiteral("Moduł 21")}, {22, QStringLiteral("Moduł 22")}, {23, QStringLiteral("Moduł 23")},
        {24, QStringLiteral("Moduł 24")}, {26, QStringLiteral("Moduł 26")}, {27, QStringLiteral("Moduł 27")},
        {28, QStringLiteral("Moduł 28")}, {29, QStringLiteral("Moduł 29")}, {30, QStringLiteral("Moduł 30")},
        {31, QStringLiteral("Moduł 31")}, {33, QStringLiteral("Moduł 33")}, {44, QStringLiteral("Moduł 44")},
    }};
    return tabela;
}

} // namespace kovrel
