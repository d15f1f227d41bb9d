// CRC-32 of ZIP (reflected polynomial 0xEDB88320): one process-wide table and one running
// accumulator. Callers preset RunningCrc to all ones and complement it at the end.
#pragma once

#include <stdint.h>

// Filled once by BuildCrcTable at start-up; only read afterwards (also by decryption).
extern uint32_t CrcTable[256];
// The accumulator of the one computation in progress; preset and read by its caller.
extern uint32_t RunningCrc;

uint32_t CrcTableEntry(uint32_t byte);
// Fills CrcTable and, beside it, the tables the stub's update uses to fold many bytes per step.
void BuildCrcTable();
// Folds length bytes into RunningCrc: through the sliced tables in the stub, with
// libdeflate's CRC-32 on the host.
void CrcUpdate(const uint8_t* data, uint32_t length);
#ifndef _WIN32
// The stub's update, which the host keeps for its tests.
void CrcUpdateSliced(const uint8_t* data, uint32_t length);
#endif
