#pragma once

class QCoreApplication;

namespace kovrel {

// Installs Qt's own Polish texts (standard buttons "Tak", "Nie", "Anuluj", file dialogs…), as the users' Polish
// systems show them. False when the translation files are missing.
bool zaladujTlumaczenieQt(QCoreApplication& aplikacja);

} // namespace kovrel
