#include "stores/app/AppChannel.h"

#include "platform/DeploymentConfig.h"

bool AppChannel::isDevelopment()
{
    static const bool development = developmentFlag(DeploymentConfig::shared());
    return development;
}

bool AppChannel::developmentFlag(const DeploymentConfig &config)
{
    return config.value(QStringLiteral("developmentBuild")) == QLatin1String("true");
}
