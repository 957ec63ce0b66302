// More constants than the LED frames leave room for.

extern const char kTable[40 * 1024] = {1};
