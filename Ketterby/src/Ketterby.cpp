// The function that main calls.
#include "Ketterby.h"

#include <cstdio>

void *function_A(void * /* arg */)
{
    std::printf("Function A Called!!!\n");
    return nullptr;
}
