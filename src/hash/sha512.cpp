// Placeholder: replaced when the digest is built.
#include "hash/sha512.h"
