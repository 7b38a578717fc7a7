// SHA-512 for byte seeds; the digest itself is the public header.
#ifndef VEMO_HASH_SHA512_H
#define VEMO_HASH_SHA512_H

#include <vemo/sha512.h>

using vemo::sha512_digest;

#endif
