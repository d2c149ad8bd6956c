/* The least work each job needs, to time the programs against.
 *   floor scan A B      reads the entries of both trees, with each entry's
 *                       size and times (readdir + fstatat), recursively
 *   floor read A B      reads every regular file of tree A and the file of the
 *                       same path in tree B once, in 1 MiB blocks; A and B may
 *                       also be two files
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned long long entries, bytes;
static char block[1 << 20];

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
        fprintf(stderr, "usage: floor scan|read A B\n");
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
    } else {
        return 2;
    }
    if (getenv("FLOOR_VERBOSE")) fprintf(stderr, "%llu entries, %llu bytes\n", entries, bytes);
    return 0;
}
