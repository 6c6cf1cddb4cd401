// Rounding and fraction helpers of the parameter block's derived numbers.
#pragma once

#include <cstdint>

// floor(x + 0.5): halves round up, also for negative numbers.
double RoundHalfUp(double x);

// The fraction n/d closest to x with d from 1 to 65534 (ties keep the smaller d). A numerator
// or denominator of 0 becomes 1; for an infinite x both keep their values (0 becoming 1).
void ApproximateFraction(double x, std::uint16_t& numerator, std::uint16_t& denominator);

// The integer part of a rounded value wrapped into 16 or 32 bits as the recorder stores it;
// values too large for any integer (and NaN) give 0.
std::uint16_t WrapToU16(double value);
std::uint32_t WrapToU32(double value);
