# The English pages' words that packaging/CMakeLists.txt puts into the shared frames;
# ru/strings.cmake sets the same names for the Russian pages.
set(summary_lptregs "the register monitor of the LPT suite: the parallel port's registers as bit lamps")
set(summary_pulsegen "the pulse generator of the LPT suite: a square wave of up to 500 Hz on pin 2")
set(summary_stepdrive "the stepper-motor drive of the LPT suite: a 4-phase motor on data bits 0-3")
set(summary_orvela "the moulding-machine mimic of the LPT suite: an animated injection-moulding machine")
set(summary_lptlab "a live virtual lab bench for the parallel port: pins, logic analyser, buttons, motor")
set(cannot_port "the port or the display cannot be used")
set(cannot_display "the display cannot be used")
set(arguments_none "The program takes no arguments of its own; Qt's settings come from its environment variables.")
set(arguments_vcd "Given\n.IR FILE.vcd ,\nthe bench shows that saved capture and opens no port; Qt's settings come from its environment variables.")
# The language entry: what it sets, and what a C locale leaves.
set(language_window "the window and the messages")
set(language_tool "the usage and the messages")
set(language_suite "every program's windows and messages")
set(source_classic "the window in Russian, as the program was written, and\n.B \\-\\-help\nand the messages on standard error in English")
set(source_english "everything in English")
set(source_suite "lptregs, pulsegen, stepdrive and orvela show their windows in Russian, as they were\nwritten, with\n.B \\-\\-help\nand the messages in English; lptlab and the tools are in English")
set(qt_dialogs "In Russian, Qt's own dialogs are in Russian too when Debian's\n.B qt6\\-translations\\-l10n\nis installed.\n")
