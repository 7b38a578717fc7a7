// SHA-512 for byte seeds; the digest itself is the public header.
#ifndef VEMO_HASH_SHA512_H
#define VEMO_HASH_SHA512_H

#include <vemo/sha512.h>

using vemo::Sha512;
using vemo::sha512_digest;
using vemo::sha512_feed;
using vemo::sha512_finish;
using vemo::sha512_start;

#endif
