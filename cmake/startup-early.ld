/* The start-up code that sits outside .text: the initialisation function the
   dynamic loader calls and the stubs of calls into other libraries, placed
   just before the start-up functions at the head of .text rather than after
   the rarely used code at its end (cmake/StartupOrder.cmake). */
SECTIONS {
  .init : { KEEP(*(SORT_NONE(.init))) }
  .plt : { *(.plt) *(.iplt) }
  .plt.got : { *(.plt.got) }
} INSERT BEFORE .text;
