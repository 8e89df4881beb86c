#include "publish/html5page.h"

// The first line ends with CR LF, every later one with LF alone; the
// generator's value ends with a blank. Players read the page as it stands.
const QByteArray html5PageTemplate = QByteArrayLiteral(
    "<html>\r\n"
    "<html>\n"
    "<head>\n"
    "<META NAME=\"GENERATOR\" Content=\"Skyloom \">\n"
    "<title>Created by Skyloom Software</title>\n"
    "</head>\n"
    "<body>\n"
    "<script type=\"text/javascript\" src=\"js/config.js\"></script>\n"
    "<script type=\"text/javascript\" src=\"js/json.js\"></script>\n"
    "<script type=\"text/javascript\" src=\"js/Lxload.js\"></script>\n"
    "<script type=\"text/javascript\">\n"
    "UsrBsrIni();\n"
    "</script>\n"
    "</body>\n"
    "</html>\n");
