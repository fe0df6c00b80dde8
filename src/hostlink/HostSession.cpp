/*
 * Fills one HostSession from three sources: folder, environment, NIP and authentication method
 * from the session, launch code from the settings, module and user from the configuration.
 */
#include "HostSession.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"

namespace kovrel {

HostSession HostSession::zUstawien()
{
    const Session& s = sesja();
    const Configuration& k = konfiguracja();
    HostSession h;
    h.folderProgramu = s.folderProgramu;
    h.kodUruchomienia = ustawienia().kodUruchomienia;
    h.wlasciciel.srodowisko = s.srodowisko;
    h.wlasciciel.nip = s.nip;
    h.wlasciciel.sposobUwierzytelnienia = s.sposobUwierzytelnienia;
    h.wlasciciel.modul = k.prksef;
    h.wlasciciel.uzytkownik = k.ksefUs;
    return h;
}

} // namespace kovrel
