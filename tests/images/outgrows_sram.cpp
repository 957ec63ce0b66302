// More data than the stack area leaves room for.

char buffer[29 * 1024];
