#pragma once

#include <QString>

namespace kovrel::test {

// Folder of the official KSeF schemas and examples.
QString ksefDir();
// The repository's root and the build's bin folder (kovrel, hostsim).
QString sourceDir();
QString binDir();

} // namespace kovrel::test
