// A call to a second function.
#ifndef KETTERBY_H
#define KETTERBY_H

// Writes one line and returns null; arg is ignored.
void *function_A(void *arg);

#endif
