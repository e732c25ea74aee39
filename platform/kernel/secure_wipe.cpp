// Zeros over memory that held a secret. A plain memset before the memory is
// let go is a dead store that the compiler may leave out; this one it keeps.
#include <cstring>

#include "platform/kernel.h"

LPVOID SecureZeroMemory(LPVOID memory, DWORD bytes) {
    if (memory && bytes) explicit_bzero(memory, bytes);
    return memory;
}
