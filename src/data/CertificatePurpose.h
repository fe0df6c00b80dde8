#pragma once

namespace kovrel {

// What a certificate record is for: authentication in KSeF (record kind 0, hand-over table "c") or verification of
// the issuer (record kind 1, hand-over table "cw").
enum class CertificatePurpose { Uwierzytelnienie, Weryfikacja };

} // namespace kovrel
