/* For the Windows compile check only (see ../iconv.h). */
#pragma once
typedef struct UConverter UConverter;
typedef unsigned short UChar;
