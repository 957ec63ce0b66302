// The least that an image needs: it sets nothing up, and leaves the chip to the test.

extern "C" void ADC0_SS3_ISR() {}

int main() {
  for (;;) asm volatile("");
}
