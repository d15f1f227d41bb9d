// CRC-32 of ZIP (reflected polynomial 0xEDB88320): one process-wide table and one running
// accumulator. Callers preset RunningCrc to all ones and complement it at the end.
#pragma once

#include <stdint.h>

// Filled once by BuildCrcTable at start-up; only read afterwards (also by decryption).
extern uint32_t CrcTable[256];
// The accumulator of the one computation in progress; preset and read by its caller.
extern uint32_t RunningCrc;

uint32_t CrcTableEntry(uint32_t byte);
// Fills CrcTable and, beside it, the tables CrcUpdate uses to fold many bytes per step.
void BuildCrcTable();
void CrcUpdate(const uint8_t* data, uint32_t length);
