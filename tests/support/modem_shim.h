/* The modem-line shim (modem_shim.c), preloaded into the modem-line tests: what it records,
   and the names of the functions a test finds with dlsym(RTLD_DEFAULT, ...). A test that finds
   none of them runs without the shim. */
#ifndef E32_TESTS_SUPPORT_MODEM_SHIM_H
#define E32_TESTS_SUPPORT_MODEM_SHIM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { E32_SHIM_RTS = 1, E32_SHIM_DTR = 2 };

/* A requested change of RTS or DTR on a pseudo-terminal the program opened. */
struct e32_shim_change {
  int64_t at_ns; /* CLOCK_MONOTONIC, as std::chrono::steady_clock */
  int line;      /* E32_SHIM_RTS or E32_SHIM_DTR */
  int asserted;
  int error; /* 0, or the errno it was refused with because the device is gone */
};

/* A read by the program on a pseudo-terminal that brought bytes. */
struct e32_shim_read {
  int64_t at_ns; /* when the read returned */
  size_t bytes;
};

/* Forgets the records and the request count; the lines keep their state. */
typedef void (*e32_shim_reset_fn)(void);
/* TIOCMGET, TIOCMSET, TIOCMBIS and TIOCMBIC requests on any descriptor since the reset. */
typedef size_t (*e32_shim_requests_fn)(void);
/* Copies up to max records and returns how many there are. */
typedef size_t (*e32_shim_changes_fn)(struct e32_shim_change* out, size_t max);
typedef size_t (*e32_shim_reads_fn)(struct e32_shim_read* out, size_t max);
/* The next write the program makes on a pseudo-terminal fails with this errno. */
typedef void (*e32_shim_fail_next_write_fn)(int error);
/* When that write failed (CLOCK_MONOTONIC), or -1 while it has not happened. */
typedef int64_t (*e32_shim_failed_write_at_fn)(void);

#define E32_SHIM_RESET "e32_shim_reset"
#define E32_SHIM_REQUESTS "e32_shim_requests"
#define E32_SHIM_CHANGES "e32_shim_changes"
#define E32_SHIM_READS "e32_shim_reads"
#define E32_SHIM_FAIL_NEXT_WRITE "e32_shim_fail_next_write"
#define E32_SHIM_FAILED_WRITE_AT "e32_shim_failed_write_at"
/* When the program last threw away its output on a pseudo-terminal, or -1. */
typedef int64_t (*e32_shim_output_flushed_at_fn)(void);
#define E32_SHIM_OUTPUT_FLUSHED_AT "e32_shim_output_flushed_at"

/* From now on, every drain waits this long more once the module has the bytes, as an adapter
   whose transmitter does not report itself empty; 0 ends it. */
typedef void (*e32_shim_stall_drain_fn)(int64_t ns);
#define E32_SHIM_STALL_DRAIN "e32_shim_stall_drain"

#ifdef __cplusplus
}
#endif

#endif
