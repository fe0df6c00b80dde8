/* For the Windows compile check only: the build machine's libxml2 headers name the platform's iconv and ICU, which
   MinGW-w64 does not have. The types are all the headers need to be read; nothing is linked. The Windows build
   proper uses the headers of its own cross-built libxml2. */
#pragma once
typedef void* iconv_t;
