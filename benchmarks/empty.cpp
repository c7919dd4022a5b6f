// A program that does nothing: the baseline of start-up cost, built with the
// same compiler and flags as the nine programs.
int main()
{
    return 0;
}
