/*
 * Reads the home-page setting and opens it in the browser only when it parses as a valid URL with
 * an http or https scheme. Any other address, or a failed open, gives an error message instead.
 */
#include "ide/about/HomePage.h"

#include "platform/settings/ProgramSettings.h"
#include "platform/Shell.h"
#include "platform/UiService.h"

#include <QUrl>

void OpenHomePage()
{
    const QUrl url(ProgramSettings::HomePage());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ShowMessage(QStringLiteral("The home page address is not a web address:\n") + ProgramSettings::HomePage(),
                    kCaptionMessage, MsgIcon::Error);
        return;
    }
    if (!Shell().OpenUrl(url))
        ShowMessage(QStringLiteral("Unable to open the home page:\n") + url.toString(), kCaptionMessage, MsgIcon::Error);
}
