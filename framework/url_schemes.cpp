#include "framework/url_schemes.h"

void RegisterUrlSchemes()
{
}
