// Loaded into /usr/bin/time with LD_PRELOAD: appends to the file named by
// CHILD_RUSAGE_FILE the wall time from its fork of the command to the return
// of its wait, and the command's user and system time from the rusage that
// wait gives /usr/bin/time, both in microseconds. /usr/bin/time reports the
// same rusage, but only to the hundredth of a second.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static char out[4096];
static pid_t child = -1;
static struct timespec forked;

// The command must run as it would without this library.
__attribute__((constructor)) static void leave_the_command_alone(void) {
    const char* path = getenv("CHILD_RUSAGE_FILE");
    if (path)
        snprintf(out, sizeof out, "%s", path);
    unsetenv("CHILD_RUSAGE_FILE");
    unsetenv("LD_PRELOAD");
}

pid_t fork(void) {
    pid_t (*real)(void) = (pid_t(*)(void))dlsym(RTLD_NEXT, "fork");
    clock_gettime(CLOCK_MONOTONIC, &forked);
    child = real();
    return child;
}

static long long microseconds(struct timeval t) {
    return (long long)t.tv_sec * 1000000 + t.tv_usec;
}

static void record(pid_t pid, const struct rusage* usage) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (pid <= 0 || pid != child || !usage || !out[0])
        return;
    FILE* f = fopen(out, "a");
    if (!f)
        return;
    long long wall_ns =
        (long long)(now.tv_sec - forked.tv_sec) * 1000000000 + (now.tv_nsec - forked.tv_nsec);
    fprintf(f, "%lld %lld\n", wall_ns / 1000,
            microseconds(usage->ru_utime) + microseconds(usage->ru_stime));
    fclose(f);
    child = -1; // once, should one wait call the other
}

// GNU time waits with wait3; wait4 too in case another build uses it.
pid_t wait3(int* status, int options, struct rusage* usage) {
    pid_t (*real)(int*, int, struct rusage*) =
        (pid_t(*)(int*, int, struct rusage*))dlsym(RTLD_NEXT, "wait3");
    pid_t pid = real(status, options, usage);
    record(pid, usage);
    return pid;
}

pid_t wait4(pid_t which, int* status, int options, struct rusage* usage) {
    pid_t (*real)(pid_t, int*, int, struct rusage*) =
        (pid_t(*)(pid_t, int*, int, struct rusage*))dlsym(RTLD_NEXT, "wait4");
    pid_t pid = real(which, status, options, usage);
    record(pid, usage);
    return pid;
}
