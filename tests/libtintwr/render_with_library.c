/* A small renderer on libtintwr alone, taking tintwr-render's arguments for
 * the commands tags, page and project: COMMAND [OPTIONS] INPUT -o OUTPUT.
 * Built against the installed header and library (pkg-config), so that the
 * test compares what a program using the library gets with tintwr-render's
 * bytes. Exits 0 on success, 1 with the library's message on a failure, 2 on
 * arguments it does not know. */
#include <tintwr.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Reads until nothing more comes, without asking for the size first. The caller frees the block,
   which has no terminating zero. NULL means a failed open or allocation; an empty file gives a
   block with size 0, so the two can be told apart. */
static char* read_file(const char* path, size_t* size)
{
    FILE* f = fopen(path, "rb");
    char* data = NULL;
    size_t used = 0, room = 0;
    if (!f)
        return NULL;
    for (;;) {
        if (used == room) {
            /* The room grows from 0 to 4096, 12288, 28672 and so on. When realloc fails the old
               block is still allocated, so the result is kept apart until checked and data can be
               freed. */
            char* grown = realloc(data, room = room * 2 + 4096);
            if (!grown) {
                free(data);
                fclose(f);
                return NULL;
            }
            data = grown;
        }
        /* The buffer was just grown if full, so the request is never for zero bytes and a count of
           0 ends the loop; a merely short read does not. */
        size_t n = fread(data + used, 1, room - used, f);
        used += n;
        if (n == 0)
            break;
    }
    fclose(f);
    *size = used;
    return data;
}

/* Returns the exit status, so that main can report and leave in one statement. */
static int usage(const char* what)
{
    fprintf(stderr, "render_with_library: %s\n", what);
    return 2;
}

int main(int argc, char** argv)
{
    tintwr_options o;
    tintwr_output out = {0};
    const char *command = NULL, *input = NULL, *output = NULL;
    int status, i;
    size_t size = 0;
    char* text;
    FILE* f;

    /* Must come before the loop: options not given keep these defaults, and a later call would
       overwrite the parsed ones. */
    tintwr_options_init(&o);
    for (i = 1; i < argc; ++i) {
        const char* a = argv[i];
        /* NULL after the last argument. The flags without a value are tested first and may
           therefore stand last; the check behind them ensures that v is set in each branch that
           takes a value. */
        const char* v = i + 1 < argc ? argv[i + 1] : NULL;
        if (!strcmp(a, "--merge"))
            o.merge = 1;
        else if (!strcmp(a, "--keep-blanks"))
            o.keep_blanks = 1;
        else if (!strcmp(a, "--italic"))
            o.italic = 1;
        else if (!strcmp(a, "--best-fit"))
            o.best_fit = 1;
        else if (!strcmp(a, "--strict"))
            o.strict = 1;
        else if (!strcmp(a, "--markdown"))
            o.markdown = 1;
        else if (a[0] == '-' && !v)
            return usage("an option without its value");
        else if (!strcmp(a, "--colors") || !strcmp(a, "--background")) {
            /* v was fetched before this step, so it still names the value, while the loop will not
               take that value for the next argument. */
            ++i;
            if (!strcmp(a, "--colors")) {
                if (tintwr_parse_colors(&o, v, &out) != TINTWR_OK) {
                    fprintf(stderr, "render_with_library: %s\n", out.message);
                    tintwr_output_free(&out);
                    return 1;
                }
            } else if (tintwr_parse_color(v, &o.background) != TINTWR_OK) {
                return usage("a bad background");
            }
        } else if (!strcmp(a, "--format")) {
            ++i;
            /* A name not listed falls through to the font format instead of ending in a usage
               error; the other choices below treat their last alternative the same way. */
            o.format = !strcmp(v, "span") ? TINTWR_FORMAT_SPAN
                : !strcmp(v, "bbcode")    ? TINTWR_FORMAT_BBCODE
                : !strcmp(v, "ansi")      ? TINTWR_FORMAT_ANSI
                                          : TINTWR_FORMAT_FONT;
        } else if (!strcmp(a, "--blend")) {
            ++i;
            o.blend = !strcmp(v, "oklab") ? TINTWR_BLEND_OKLAB : TINTWR_BLEND_RGB;
        } else if (!strcmp(a, "--ansi-colors")) {
            ++i;
            o.ansi_colors = !strcmp(v, "256") ? TINTWR_ANSI_256 : TINTWR_ANSI_24BIT;
        } else if (!strcmp(a, "--encoding")) {
            ++i;
            o.encoding = !strcmp(v, "cp932") ? TINTWR_ENCODING_CP932 : TINTWR_ENCODING_UTF8;
        } else if (!strcmp(a, "--controls")) {
            ++i;
            o.controls = !strcmp(v, "raw") ? TINTWR_CONTROLS_RAW : TINTWR_CONTROLS_VISIBLE;
        } else if (!strcmp(a, "--lang")) {
            o.lang = argv[++i];
        } else if (!strcmp(a, "--font")) {
            o.font_face = argv[++i];
        } else if (!strcmp(a, "--font-size")) {
            /* Adding 0.5 makes the cast round instead of cut: 10.5 gives 105, and 9.96 gives 100. */
            o.font_size_tenths = (int)(atof(argv[++i]) * 10 + 0.5);
        } else if (!strcmp(a, "--font-height")) {
            o.font_height = atoi(argv[++i]);
            /* Records that the option was present, which the number alone cannot show. */
            o.font_height_given = 1;
        } else if (!strcmp(a, "--font-weight")) {
            o.font_weight = atoi(argv[++i]);
        } else if (!strcmp(a, "--dpi")) {
            o.dpi = atoi(argv[++i]);
        } else if (!strcmp(a, "-o")) {
            output = argv[++i];
        } else if (a[0] == '-') {
            return usage("an option it does not know");
        } else if (!command) {
            /* The first word without a dash is the command, wherever it stands among the options;
               a later one is the input. */
            command = a;
        } else {
            input = a;
        }
    }
    if (!command || !input || !output)
        return usage("COMMAND [OPTIONS] INPUT -o OUTPUT");
    text = read_file(input, &size);
    if (!text)
        return usage("cannot read the input");
    if (!strcmp(command, "tags"))
        status = tintwr_tags(text, size, &o, &out);
    else if (!strcmp(command, "page"))
        status = tintwr_page(text, size, &o, &out);
    else if (!strcmp(command, "project"))
        status = tintwr_write_project(text, size, &o, &out);
    else
        return usage("a command it does not know");
    /* Freed on success and failure alike. The output is read after this, so it must not point into
       the text. */
    free(text);
    if (status != TINTWR_OK) {
        fprintf(stderr, "render_with_library: %s: %s\n", tintwr_status_name(status), out.message);
        tintwr_output_free(&out);
        return 1;
    }
    f = fopen(output, "wb");
    /* The order matters: a null stream stops the test before the write, and fclose comes last
       because buffered bytes may reach the file only then, so its failure counts too. */
    if (!f || fwrite(out.data, 1, out.size, f) != out.size || fclose(f) != 0)
        return usage("cannot write the output");
    tintwr_output_free(&out);
    return 0;
}
