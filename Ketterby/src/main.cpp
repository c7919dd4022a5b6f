// A program whose main calls one other function.
#include "Ketterby.h"

#include <cstdio>

int main()
{
    std::printf("Myrtlegate\n");
    function_A(nullptr);
    return 0;
}
