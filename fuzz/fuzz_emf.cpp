// EMF backgrounds: the header and record chain are checked in the process; a file that passes goes
// to the converter child and its drawing is read back. Any bytes either give a picture as large
// as the file's frame says, or raise ReportError with a message; a file the check refuses never
// reaches the converter; what the check reads of a sound file lies inside the file; and the
// converter child stops on no sanitizer's check.
#include "FuzzSupport.h"

#include "platform/report/EmfPicture.h"
#include "platform/report/ReportError.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv); // drawing a vector picture needs a Gui application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    platform::EmfHeader header;
    const QString problem = platform::checkEmf(input, &header);
    if (problem.isEmpty()) {
        fuzz::check(header.bytes <= quint64(input.size()), "a sound file is larger than its bytes");
        fuzz::check(header.records >= 2, "a sound file has no header and end records");
        fuzz::check(header.frame.width() > 1 && header.frame.height() > 1, "a sound file has no frame");
    }

    const QString path = fuzz::scratchFile(QStringLiteral("background.emf"));
    fuzz::writeScratchFile(path, input);
    platform::EmfLimits limits;
    limits.maxMemoryBytes = 256ll << 20;
    limits.timeoutMs = 5000;
    QPicture picture;
    try {
        picture = platform::loadEmfPicture(path, limits);
    } catch (const platform::ReportError& e) {
        fuzz::check(!e.text().isEmpty(), "a file that cannot be read gives no message");
        // The converter is built with the sanitizers too: what they find in it is a fault, not
        // a picture it cannot read.
        fuzz::check(!e.text().contains(QLatin1String("Sanitizer")) &&
                        !e.text().contains(QLatin1String("runtime error:")),
                    "the converter child broke a sanitizer's check");
        return 0;
    }
    fuzz::check(problem.isEmpty(), "a file the check refuses gives a picture");
    const QSize frame =
        QSizeF(header.frame.width() * 96.0 / 2540.0, header.frame.height() * 96.0 / 2540.0).toSize();
    fuzz::check(picture.boundingRect() == QRect(QPoint(0, 0), frame),
                "a picture is not as large as its frame");
    return 0;
}
