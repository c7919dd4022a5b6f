/* A C program that does nothing: the baseline of start-up cost, the dynamic
   loader and the C library starting, built with the programs' flags. */
int main(void)
{
    return 0;
}
