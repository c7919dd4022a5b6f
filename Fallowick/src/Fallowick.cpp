// The smallest program: its title and nothing else.
#include <cstdio>

int main()
{
    std::printf("Vossimer\n");
    return 0;
}
