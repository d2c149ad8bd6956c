/* The least work each job needs, to time the programs against.
 *   floor scan A B      reads the entries of both trees, with each entry's
 *                       size and times (readdir + fstatat), recursively
 *   floor read A B      reads every regular file of tree A and the file of the
 *                       same path in tree B once, in 1 MiB blocks; A and B may
 *                       also be two files
 *   floor par A B       both of the above for two trees, on FLOOR_THREADS
 *                       threads (default 8): the directory pairs are found
 *                       first (readdir types only); then each thread takes a
 *                       pair, reads both directories with fstatat on every
 *                       entry and reads each file pair, opened relative to
 *                       its directory
 *   floor pscan A B     the entries of both trees with fstatat, each directory
 *                       pair on one of FLOOR_THREADS threads as in par
 *   floor pcmp A B      par, comparing each file pair's bytes as they are read
 *   floor pcopy A B     a fresh copy of tree A into the empty directory B on
 *                       FLOOR_THREADS threads: B's directories are made while
 *                       the pairs are found; then each thread takes a pair,
 *                       reads A's directory with fstatat on every entry and
 *                       copies each file (opened by name in its directory,
 *                       made new in B's with copy_file_range, then its
 *                       last-write time); built with -DFLOOR_UNNAMED,
 *                       each file is made without a name (O_TMPFILE) and
 *                       linked into place once written
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned long long entries, bytes;
static char block[1 << 20];

struct pair { char *a, *b; };
static struct pair *pairs;
static size_t npairs, cap, next_pair;
static pthread_mutex_t take = PTHREAD_MUTEX_INITIALIZER;

static void add_pair(const char *a, const char *b) {
    if (npairs == cap) {
        cap = cap ? 2 * cap : 256;
        pairs = realloc(pairs, cap * sizeof *pairs);
    }
    pairs[npairs].a = strdup(a);
    pairs[npairs++].b = strdup(b);
}

static char mode = 'p';

static void find_pairs(const char *a, const char *b) {
    add_pair(a, b);
    if (mode == 'y' && npairs > 1 && mkdir(b, 0777) != 0) perror(b);
    DIR *d = opendir(a);
    if (!d) return;
    struct dirent *e;
    char pa[4096], pb[4096];
    while ((e = readdir(d)) != NULL) {
        if (e->d_type != DT_DIR || !strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        snprintf(pa, sizeof pa, "%s/%s", a, e->d_name);
        snprintf(pb, sizeof pb, "%s/%s", b, e->d_name);
        find_pairs(pa, pb);
    }
    closedir(d);
}

static unsigned long long stat_all(int fd) {
    DIR *d = fdopendir(dup(fd));
    if (!d) return 0;
    rewinddir(d); /* a duplicate shares the offset */
    unsigned long long n = 0;
    struct dirent *e;
    while ((e = readdir(d)) != NULL) {
        struct stat st;
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..") && fstatat(fd, e->d_name, &st, 0) == 0) ++n;
    }
    closedir(d);
    return n;
}

static unsigned long long read_at(int dir, const char *name, char *buf, size_t size) {
    int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    unsigned long long got = 0;
    ssize_t n;
    while ((n = read(fd, buf, size)) > 0) got += (unsigned long long)n;
    close(fd);
    return got;
}

static unsigned long long compare_at(int da, int db, const char *name, char *buf) {
    int fa = openat(da, name, O_RDONLY | O_CLOEXEC);
    int fb = openat(db, name, O_RDONLY | O_CLOEXEC);
    unsigned long long got = 0;
    const size_t half = 1 << 19;
    for (;;) {
        ssize_t na = fa < 0 ? -1 : read(fa, buf, half);
        ssize_t nb = fb < 0 ? -1 : read(fb, buf + half, half);
        if (na <= 0 || na != nb || memcmp(buf, buf + half, (size_t)na)) break;
        got += 2 * (unsigned long long)na;
    }
    if (fa >= 0) close(fa);
    if (fb >= 0) close(fb);
    return got;
}

static unsigned long long copy_at(int da, int db, const char *name) {
    int from = openat(da, name, O_RDONLY | O_CLOEXEC);
    if (from < 0) return 0;
    struct stat st;
#ifdef FLOOR_UNNAMED
    int to = fstat(from, &st) == 0 ? openat(db, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, st.st_mode & 0777) : -1;
#else
    int to = fstat(from, &st) == 0 ? openat(db, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777) : -1;
#endif
    unsigned long long got = 0;
    ssize_t n = 0;
    while (to >= 0 && got < (unsigned long long)st.st_size &&
           (n = copy_file_range(from, NULL, to, NULL, (size_t)st.st_size - got, 0)) > 0)
        got += (unsigned long long)n;
    if (to >= 0) {
        struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        futimens(to, times);
#ifdef FLOOR_UNNAMED
        if (linkat(to, "", db, name, AT_EMPTY_PATH) != 0) got = 0;
#endif
        close(to);
    }
    close(from);
    return got;
}

static void *par_worker(void *unused) {
    (void)unused;
    char *buf = malloc(1 << 20);
    unsigned long long seen = 0, got = 0;
    for (;;) {
        pthread_mutex_lock(&take);
        size_t i = next_pair++;
        pthread_mutex_unlock(&take);
        if (i >= npairs) break;
        int da = open(pairs[i].a, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int db = open(pairs[i].b, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (da >= 0 && db >= 0) {
            seen += stat_all(da) + (mode == 'y' ? 0 : stat_all(db));
            DIR *d = mode == 's' ? NULL : fdopendir(dup(da));
            if (d) rewinddir(d);
            struct dirent *e;
            while (d && (e = readdir(d)) != NULL) {
                if (e->d_type != DT_REG) continue;
                if (mode == 'c') got += compare_at(da, db, e->d_name, buf);
                else if (mode == 'y') got += copy_at(da, db, e->d_name);
                else got += read_at(da, e->d_name, buf, 1 << 20) + read_at(db, e->d_name, buf, 1 << 20);
            }
            if (d) closedir(d);
        }
        if (da >= 0) close(da);
        if (db >= 0) close(db);
    }
    free(buf);
    pthread_mutex_lock(&take);
    entries += seen;
    bytes += got;
    pthread_mutex_unlock(&take);
    return NULL;
}

static void par(const char *a, const char *b) {
    find_pairs(a, b);
    const char *env = getenv("FLOOR_THREADS");
    int n = env ? atoi(env) : 8;
    if (n < 1) n = 1;
    pthread_t t[64];
    if (n > 64) n = 64;
    for (int i = 0; i < n; ++i) pthread_create(&t[i], NULL, par_worker, NULL);
    for (int i = 0; i < n; ++i) pthread_join(t[i], NULL);
}

static void scan(int dirfd_) {
    DIR *d = fdopendir(dirfd_);
    if (!d) return;
    struct dirent *e;
    while ((e = readdir(d)) != NULL) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, 0) != 0) continue;
        ++entries;
        if (S_ISDIR(st.st_mode)) {
            int sub = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0) scan(sub);
        }
    }
    closedir(d);
}

static void read_file(const char *path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0) bytes += (unsigned long long)n;
    close(fd);
}

static void read_pair(const char *a, const char *b, int is_dir) {
    char pa[4096], pb[4096];
    if (!is_dir) {
        ++entries;
        read_file(a);
        read_file(b);
        return;
    }
    DIR *d = opendir(a);
    if (!d) return;
    struct dirent *e;
    while ((e = readdir(d)) != NULL) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        snprintf(pa, sizeof pa, "%s/%s", a, e->d_name);
        snprintf(pb, sizeof pb, "%s/%s", b, e->d_name);
        int sub = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            sub = stat(pa, &st) == 0 && S_ISDIR(st.st_mode);
        }
        read_pair(pa, pb, sub);
    }
    closedir(d);
}

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: floor scan|read|par|pscan|pcmp|pcopy A B\n");
        return 2;
    }
    if (!strcmp(argv[1], "scan")) {
        for (int i = 2; i < 4; ++i) {
            int fd = open(argv[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return perror(argv[i]), 1;
            scan(fd);
        }
    } else if (!strcmp(argv[1], "read")) {
        struct stat st;
        if (stat(argv[2], &st) != 0) return perror(argv[2]), 1;
        read_pair(argv[2], argv[3], S_ISDIR(st.st_mode));
    } else if (!strcmp(argv[1], "par") || !strcmp(argv[1], "pscan") || !strcmp(argv[1], "pcmp") ||
               !strcmp(argv[1], "pcopy")) {
        mode = argv[1][1] == 'a' ? 'p' : argv[1][1] == 's' ? 's' : argv[1][2] == 'm' ? 'c' : 'y';
        par(argv[2], argv[3]);
    } else {
        return 2;
    }
    if (getenv("FLOOR_VERBOSE")) fprintf(stderr, "%llu entries, %llu bytes\n", entries, bytes);
    return 0;
}
