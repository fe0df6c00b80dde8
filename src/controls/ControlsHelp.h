#pragma once

// The help behind the "&Pomoc" buttons of the controls' dialogs.
namespace kovrel {

// Help contexts of the program's help; the date dialog's is 4.
enum class HelpContext { WyborKolumn = 0, WyborDaty = 4 };

// Shows the help of the context in a message box.
void pokazPomoc(HelpContext kontekst);

} // namespace kovrel
