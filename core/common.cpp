/*
 * Holds the first-level dice prices: tenfold steps up to index 4, larger jumps after.
 */
#include "core/common.h"

const std::array<BigInteger, 8> common::dice_base_prise{
    BigInteger(10),
    BigInteger(100),
    BigInteger(1000),
    BigInteger(10000),
    BigInteger(100000),
    BigInteger(100000000LL),
    BigInteger(100000000000LL),
    BigInteger(10000000000000LL),
};
