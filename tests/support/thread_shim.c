/* Preloaded into e32ctl by its tests: once E32_SHIM_THREADS threads have been created, every
   further pthread_create fails with EAGAIN, as under a per-user limit on processes or a cgroup's
   limit on tasks. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>

typedef int (*create_fn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static atomic_int created;

__attribute__((visibility("default"))) int pthread_create(pthread_t* thread,
                                                          const pthread_attr_t* attr,
                                                          void* (*start)(void*), void* arg) {
  static create_fn real;
  /* The object-to-function pointer copy POSIX gives for dlsym. */
  if (!real) *(void**)(&real) = dlsym(RTLD_NEXT, "pthread_create");
  const char* limit = getenv("E32_SHIM_THREADS");
  if (limit != NULL && atomic_fetch_add(&created, 1) >= atoi(limit)) return EAGAIN;
  return real(thread, attr, start, arg);
}
