/* A host written in plain C, with no Qt of its own, loads the progress
 * gauge as the program does and binds its seven entries the way a
 * calculation library does: by module name, without loading it again.
 * The gauge must then bring up its own (off-screen) application object. */

#define _DEFAULT_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "BuildPaths.h"

typedef void (*UpdateFn)(const char*, int32_t*);
typedef void (*GaugeFn)(int32_t*, int32_t*);
typedef void (*VoidFn)(void);
typedef void (*InitNmsFn)(int32_t*, int32_t*, int32_t*);
typedef void (*UpdateNmsFn)(int32_t*, int32_t*, int32_t*, float*, int32_t*, int32_t*);

static int failures = 0;

#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                         \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)

static uint32_t le32(const unsigned char* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

/* Reads a bitmap's headers: 1 and its size when it is a plausible 24-bit
 * bottom-up bitmap whose length matches its header. */
static int readBmp(const char* file, int32_t* width, int32_t* height) {
    unsigned char head[54];
    FILE* f = fopen(file, "rb");
    long length;
    uint32_t stride;
    if (!f)
        return 0;
    if (fread(head, 1, sizeof head, f) != sizeof head) {
        fclose(f);
        return 0;
    }
    fseek(f, 0, SEEK_END);
    length = ftell(f);
    fclose(f);
    if (head[0] != 'B' || head[1] != 'M' || le32(head + 2) != (uint32_t)length || le32(head + 10) != 54 ||
        le32(head + 14) != 40 || head[28] != 24)
        return 0;
    *width = (int32_t)le32(head + 18);
    *height = (int32_t)le32(head + 22);
    stride = ((uint32_t)*width * 24 + 31) / 32 * 4;
    return *width > 0 && *height > 0 && le32(head + 34) == stride * (uint32_t)*height &&
           (uint32_t)length == 54 + stride * (uint32_t)*height;
}

int main(void) {
    char path[4096];
    char folder[] = "/tmp/gauge-c-XXXXXX";
    void* loaded;
    void* bound;
    UpdateFn update;
    GaugeFn gauge;
    VoidFn focusTherm, hideNms, saveNms;
    InitNmsFn initNms;
    UpdateNmsFn updateNms;
    int32_t cancel = 0, permille = 500, maxIt = 20, real = 2, randomized = 1;
    int32_t run = 0, iteration, dims = 2;
    float stress;
    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;

    snprintf(path, sizeof path, "%s/progressgauge7.so", TAVREL_PROGRAM_DIR);

    /* Nothing to bind before the host has loaded the module. */
    CHECK(dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD) == NULL);

    loaded = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (!loaded) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    bound = dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD);
    CHECK(bound == loaded);
    if (!bound)
        return 1;

    update = (UpdateFn)dlsym(bound, "UPDATE");
    gauge = (GaugeFn)dlsym(bound, "GAUGE");
    focusTherm = (VoidFn)dlsym(bound, "FOCUSTHERM");
    hideNms = (VoidFn)dlsym(bound, "HIDENMS");
    initNms = (InitNmsFn)dlsym(bound, "INITNMS");
    updateNms = (UpdateNmsFn)dlsym(bound, "UPDATENMS");
    saveNms = (VoidFn)dlsym(bound, "SAVENMS");
    CHECK(update && gauge && focusTherm && hideNms && initNms && updateNms && saveNms);
    /* Only the entries are visible, not the module's own routines. */
    CHECK(dlsym(bound, "_ZN13progressgauge11GaugeModule8instanceEv") == NULL);
    if (failures)
        return 1;

    /* No cancel unless the user asks: the flag is left as it was. */
    update("Reading main matrix", &cancel);
    CHECK(cancel == 0);
    gauge(&permille, &cancel);
    CHECK(cancel == 0);
    focusTherm();

    /* A stress chart of two real-data runs and one randomized run,
     * saved as both pictures into the current folder. */
    if (!mkdtemp(folder) || chdir(folder) != 0) {
        fprintf(stderr, "cannot make a work folder\n");
        return 1;
    }
    initNms(&maxIt, &real, &randomized);
    for (run = 0; run < 3; ++run) {
        int32_t flag = run == 2;
        for (iteration = 1; iteration <= 15; ++iteration) {
            stress = 40.0f / (float)iteration + (float)run;
            permille = (run * 15 + iteration) * 1000 / 45;
            updateNms(&permille, &cancel, &flag, &stress, &iteration, &dims);
        }
    }
    CHECK(cancel == 0);
    saveNms();
    CHECK(readBmp("NMSChart.bmp", &w1, &h1));
    CHECK(readBmp("NMSChart2.bmp", &w2, &h2));
    CHECK(w1 > 0 && h1 > 0 && w2 == 2 * w1 && h2 == 2 * h1);
    hideNms();

    unlink("NMSChart.bmp");
    unlink("NMSChart2.bmp");
    if (chdir("/") == 0)
        rmdir(folder);

    dlclose(bound);
    dlclose(loaded);
    if (failures) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    printf("all gauge entries bound and working\n");
    return 0;
}
