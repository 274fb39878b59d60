/* Preloaded into the modem-line tests. A pseudo-terminal refuses RTS and DTR (ENOTTY); here the
   modem-control requests on one succeed against an emulated per-descriptor line state, and every
   change is recorded with its monotonic time. A pseudo-terminal also drains at once, so the
   drain here waits until the emulator, on the master side in this same process, has read every
   byte the program wrote: as a UART drains once the far end has the bytes.
   Preloaded into another program, with the emulator in the test's process, it is told so by
   the environment: E32_SHIM_REMOTE=1 counts output as taken once written, or E32_SHIM_SEND_MS
   after the last write, as a slow adapter (E32_SHIM_STUCK=1: never, until thrown away, as an
   adapter that stalls), and E32_SHIM_TRACE=FILE appends every
   line change and every discard of output to FILE, one line each, for the test to read. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "modem_shim.h"

#define EXPORT __attribute__((visibility("default")))

enum {
  MAX_FDS = 4096,
  MAX_PTYS = 2048, /* eight majors of 256 slaves */
  MAX_CHANGES = 1024,
  MAX_READS = 4096,
  LINES = TIOCM_RTS | TIOCM_DTR,
};
static const int64_t DRAIN_LIMIT_NS = 3000000000; /* a lost emulator must not hang the test */

static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
static int lines_of[MAX_FDS];
static unsigned long written[MAX_PTYS], taken[MAX_PTYS];
static struct e32_shim_change changes[MAX_CHANGES];
static size_t change_count;
static struct e32_shim_read reads[MAX_READS];
static size_t read_count;
static size_t request_count;
static int fail_write_errno;
static int64_t failed_write_at = -1;
static int64_t output_flushed_at = -1;
static int64_t drain_stall_ns;
static int remote = -1, stuck, trace_fd = -1; /* from the environment, on first use */
static int64_t send_ns;
static int64_t sent_at[MAX_PTYS]; /* remote: when what was written counts as taken */

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

/* The object-to-function pointer copy POSIX gives for dlsym, which ISO C does not allow. */
#define RESOLVE(fn, name) \
  if (!(fn)) *(void**)(&(fn)) = dlsym(RTLD_NEXT, name)

static int real_ioctl(int fd, unsigned long request, void* arg) {
  static int (*fn)(int, unsigned long, ...);
  RESOLVE(fn, "ioctl");
  return fn(fd, request, arg);
}

/* The pty index of a slave (/dev/pts/N), or -1. errno is left as it was. */
static int slave_index(int fd) {
  const int saved = errno;
  struct stat st;
  int index = -1;
  if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
      major(st.st_rdev) < 144)
    index = (int)((major(st.st_rdev) - 136) * 256 + minor(st.st_rdev));
  errno = saved;
  return index < MAX_PTYS ? index : -1;
}

/* The pty index a master (/dev/ptmx) belongs to, or -1. */
static int master_index(int fd) {
  const int saved = errno;
  struct stat st;
  unsigned int n = 0;
  int index = -1;
  if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == 5 &&
      minor(st.st_rdev) == 2 && real_ioctl(fd, TIOCGPTN, &n) == 0 && n < MAX_PTYS)
    index = (int)n;
  errno = saved;
  return index;
}

static ssize_t real_write(int fd, const void* buf, size_t n) {
  static ssize_t (*fn)(int, const void*, size_t);
  RESOLVE(fn, "write");
  return fn(fd, buf, n);
}

/* Called with the mutex held. */
static void read_environment(void) {
  if (remote >= 0) return;
  const char* r = getenv("E32_SHIM_REMOTE");
  const char* s = getenv("E32_SHIM_STUCK");
  const char* t = getenv("E32_SHIM_TRACE");
  const char* d = getenv("E32_SHIM_SEND_MS");
  remote = r != NULL && r[0] == '1';
  stuck = s != NULL && s[0] == '1';
  send_ns = d != NULL ? (int64_t)atoi(d) * 1000000 : 0;
  if (t != NULL && t[0] != '\0') trace_fd = open(t, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

/* Called with the mutex held: one line, "NS RTS|DTR 0|1 ERRNO" or "NS flush". */
static void trace(const char* what, int asserted, int error) {
  read_environment();
  if (trace_fd < 0) return;
  char line[96];
  const int n = what[0] == 'f'
                    ? snprintf(line, sizeof line, "%lld flush\n", (long long)now_ns())
                    : snprintf(line, sizeof line, "%lld %s %d %d\n", (long long)now_ns(), what,
                               asserted, error);
  if (n > 0) (void)real_write(trace_fd, line, (size_t)n);
}

static void record_change(int line, int asserted, int error) {
  trace(line == E32_SHIM_RTS ? "RTS" : "DTR", asserted, error);
  if (change_count < MAX_CHANGES)
    changes[change_count] = (struct e32_shim_change){now_ns(), line, asserted, error};
  ++change_count;
}

/* Applies a new RTS/DTR state; when refused (error != 0) records the request only. */
static void set_lines(int fd, int wanted, int error) {
  pthread_mutex_lock(&mutex);
  const int before = lines_of[fd];
  if ((before ^ wanted) & TIOCM_RTS) record_change(E32_SHIM_RTS, !!(wanted & TIOCM_RTS), error);
  if ((before ^ wanted) & TIOCM_DTR) record_change(E32_SHIM_DTR, !!(wanted & TIOCM_DTR), error);
  if (!error) lines_of[fd] = wanted;
  pthread_mutex_unlock(&mutex);
}

static int modem_request(int fd, unsigned long request, int* bits) {
  pthread_mutex_lock(&mutex);
  ++request_count;
  pthread_mutex_unlock(&mutex);
  const int saved = errno;
  const int result = real_ioctl(fd, request, bits);
  if (result == 0 || fd < 0 || fd >= MAX_FDS || slave_index(fd) < 0) return result;
  /* A live pty says ENOTTY; a hung-up one (the device is gone) EIO, and stays refused. */
  const int error = errno == ENOTTY || errno == EINVAL ? 0 : errno;
  errno = saved; /* an emulated success leaves no trace of the refusal */
  if (request == TIOCMGET) {
    if (error) return result;
    pthread_mutex_lock(&mutex);
    *bits = lines_of[fd];
    pthread_mutex_unlock(&mutex);
    return 0;
  }
  pthread_mutex_lock(&mutex);
  const int before = lines_of[fd];
  pthread_mutex_unlock(&mutex);
  int wanted = before;
  if (request == TIOCMSET) wanted = *bits & LINES;
  if (request == TIOCMBIS) wanted = before | (*bits & LINES);
  if (request == TIOCMBIC) wanted = before & ~(*bits & LINES);
  set_lines(fd, wanted, error);
  if (error) {
    errno = error;
    return -1;
  }
  return 0;
}

static int unsent(int index) {
  pthread_mutex_lock(&mutex);
  if (remote > 0 && !stuck && now_ns() >= sent_at[index]) taken[index] = written[index];
  const int n = taken[index] < written[index] ? (int)(written[index] - taken[index]) : 0;
  pthread_mutex_unlock(&mutex);
  return n;
}

static void wait_until_taken(int index) {
  const int64_t end = now_ns() + DRAIN_LIMIT_NS;
  const struct timespec pause = {0, 200000};
  while (unsent(index) > 0 && now_ns() < end) nanosleep(&pause, NULL);
  pthread_mutex_lock(&mutex);
  const int64_t stall = drain_stall_ns;
  pthread_mutex_unlock(&mutex);
  const struct timespec stalled = {(time_t)(stall / 1000000000), (long)(stall % 1000000000)};
  if (stall > 0) nanosleep(&stalled, NULL);
}

/* Discarded output never reaches the emulator: nothing is left to wait for. */
static void forget_unsent(int fd, int queue) {
  const int index = slave_index(fd);
  if (index < 0 || (queue != TCOFLUSH && queue != TCIOFLUSH)) return;
  pthread_mutex_lock(&mutex);
  written[index] = taken[index];
  output_flushed_at = now_ns();
  trace("flush", 0, 0);
  pthread_mutex_unlock(&mutex);
}

static void note_read(int fd, ssize_t n) {
  if (n <= 0) return;
  const int64_t at = now_ns();
  const int slave = slave_index(fd);
  const int master = slave < 0 ? master_index(fd) : -1;
  if (slave < 0 && master < 0) return;
  pthread_mutex_lock(&mutex);
  if (master >= 0) taken[master] += (unsigned long)n;
  if (slave >= 0) {
    if (read_count < MAX_READS) reads[read_count] = (struct e32_shim_read){at, (size_t)n};
    ++read_count;
  }
  pthread_mutex_unlock(&mutex);
}

EXPORT int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC)
    return modem_request(fd, request, (int*)arg);
  const int index = slave_index(fd);
  if (index >= 0 && request == TIOCOUTQ) {
    const int result = real_ioctl(fd, request, arg);
    if (result == 0) *(int*)arg = unsent(index);
    return result;
  }
  if (index >= 0 && request == TCSBRK && arg != NULL) wait_until_taken(index); /* tcdrain */
  if (index >= 0 && request == TCFLSH) forget_unsent(fd, (int)(intptr_t)arg);
  return real_ioctl(fd, request, arg);
}

EXPORT int tcdrain(int fd) {
  static int (*fn)(int);
  RESOLVE(fn, "tcdrain");
  const int index = slave_index(fd);
  if (index >= 0) wait_until_taken(index);
  return fn(fd);
}

EXPORT int tcflush(int fd, int queue) {
  static int (*fn)(int, int);
  RESOLVE(fn, "tcflush");
  forget_unsent(fd, queue);
  return fn(fd, queue);
}

EXPORT ssize_t write(int fd, const void* buf, size_t n) {
  static ssize_t (*fn)(int, const void*, size_t);
  RESOLVE(fn, "write");
  const int index = slave_index(fd);
  if (index < 0) return fn(fd, buf, n);
  pthread_mutex_lock(&mutex);
  const int fail = fail_write_errno;
  fail_write_errno = 0;
  if (fail) failed_write_at = now_ns();
  pthread_mutex_unlock(&mutex);
  if (fail) {
    errno = fail;
    return -1;
  }
  const ssize_t done = fn(fd, buf, n);
  if (done > 0) {
    pthread_mutex_lock(&mutex);
    written[index] += (unsigned long)done;
    read_environment();
    if (remote && !stuck) sent_at[index] = now_ns() + send_ns; /* a pty: at once */
    pthread_mutex_unlock(&mutex);
  }
  return done;
}

EXPORT ssize_t read(int fd, void* buf, size_t n) {
  static ssize_t (*fn)(int, void*, size_t);
  RESOLVE(fn, "read");
  const ssize_t got = fn(fd, buf, n);
  note_read(fd, got);
  return got;
}

EXPORT ssize_t __read_chk(int fd, void* buf, size_t n, size_t buflen) {
  static ssize_t (*fn)(int, void*, size_t, size_t);
  RESOLVE(fn, "__read_chk");
  const ssize_t got = fn(fd, buf, n, buflen);
  note_read(fd, got);
  return got;
}

EXPORT int close(int fd) {
  static int (*fn)(int);
  RESOLVE(fn, "close");
  const int master = master_index(fd);
  pthread_mutex_lock(&mutex);
  if (fd >= 0 && fd < MAX_FDS) lines_of[fd] = 0;        /* a new descriptor starts released */
  if (master >= 0) written[master] = taken[master] = 0; /* its pty number may come back */
  pthread_mutex_unlock(&mutex);
  return fn(fd);
}

EXPORT void e32_shim_reset(void) {
  pthread_mutex_lock(&mutex);
  change_count = read_count = request_count = 0;
  fail_write_errno = 0;
  failed_write_at = -1;
  output_flushed_at = -1;
  drain_stall_ns = 0;
  pthread_mutex_unlock(&mutex);
}

EXPORT void e32_shim_stall_drain(int64_t ns) {
  pthread_mutex_lock(&mutex);
  drain_stall_ns = ns;
  pthread_mutex_unlock(&mutex);
}

EXPORT int64_t e32_shim_output_flushed_at(void) {
  pthread_mutex_lock(&mutex);
  const int64_t at = output_flushed_at;
  pthread_mutex_unlock(&mutex);
  return at;
}

EXPORT size_t e32_shim_requests(void) {
  pthread_mutex_lock(&mutex);
  const size_t n = request_count;
  pthread_mutex_unlock(&mutex);
  return n;
}

EXPORT size_t e32_shim_changes(struct e32_shim_change* out, size_t max) {
  pthread_mutex_lock(&mutex);
  const size_t n = change_count;
  for (size_t i = 0; i < n && i < max && i < MAX_CHANGES; ++i) out[i] = changes[i];
  pthread_mutex_unlock(&mutex);
  return n;
}

EXPORT size_t e32_shim_reads(struct e32_shim_read* out, size_t max) {
  pthread_mutex_lock(&mutex);
  const size_t n = read_count;
  for (size_t i = 0; i < n && i < max && i < MAX_READS; ++i) out[i] = reads[i];
  pthread_mutex_unlock(&mutex);
  return n;
}

EXPORT void e32_shim_fail_next_write(int error) {
  pthread_mutex_lock(&mutex);
  fail_write_errno = error;
  failed_write_at = -1;
  pthread_mutex_unlock(&mutex);
}

EXPORT int64_t e32_shim_failed_write_at(void) {
  pthread_mutex_lock(&mutex);
  const int64_t at = failed_write_at;
  pthread_mutex_unlock(&mutex);
  return at;
}
