// A C++ program that does nothing, linked so that the C++ runtime
// (libstdc++ and libm) is loaded as an ordinary C++ program's is: the
// baseline a toolchain without --as-needed gives every program.
int main()
{
    return 0;
}
