#include "backend/IdleFonts.h"

#include "backend/Cairo.h"

namespace backend {

void releaseIdleFonts() {
    // A face of its own each time, so that none of these fonts is found among those kept: each one
    // made is new, and letting it go pushes out the oldest kept. One more than the list holds, for
    // the font made last before this.
    FontFacePtr face(cairo_user_font_face_create());
    FontOptionsPtr options(cairo_font_options_create());
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (int i = 1; i <= kCairoIdleFonts + 1; ++i) {
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, i, i);
        cairo_scaled_font_destroy(cairo_scaled_font_create(face.get(), &size, &identity, options.get()));
    }
}

}  // namespace backend
