// A variable whose first value is only known at run time.

volatile int source;
int copy = source;
