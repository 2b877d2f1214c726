//VORN_PP:D:DISTANT:#define USE_DISTANT
//VORN_PP:D:POINT:#define USE_POINT
//VORN_PP:D:SPOTLIGHT:#define USE_SPOTLIGHT
// Light pre-pass light pass: one light over the whole screen, added into
// the light buffer (diffuse light in rgb, specular in alpha).
//
// [VORN_BEGIN]
//function vertexMain : LightVS
//function pixelMain : LightPS
//config baseMaterial : transparent_add_color
//VORN_PP:D:DISTANT://float3 LightDirection : 0,0,0; pixel
//VORN_PP:D:SPOTLIGHT://float3 LightDirection : 0,0,0; pixel
//VORN_PP:U:DISTANT://float3 LightPosition : 0,0,0; pixel
//VORN_PP:U:DISTANT://float InvLightRadiusSqr : 0.01; pixel
//VORN_PP:D:SPOTLIGHT://float2 SpotlightAngles : 0.8,0.7; pixel
//float3 LightColor : 1,1,1 ; pixel
//float2 GBufferPixelSize : PixelSize;
//float3 FrustumCorners : FrustrumFarCorners;
//float fDepthFactor : ZFarValue; pixel
// [VORN_END]

#if defined(USE_DISTANT) || defined(USE_SPOTLIGHT)
float3 LightDirection;
#endif
#ifndef USE_DISTANT
float3 LightPosition;
float InvLightRadiusSqr;
#endif
#ifdef USE_SPOTLIGHT
float2 SpotlightAngles;
#endif
float3 LightColor;
float2 GBufferPixelSize;
float3 FrustumCorners[4];
float fDepthFactor;

sampler2D DepthBuffer;
sampler2D NormalBuffer;

static const float NormalScale = 0.8;

struct VS_INPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
    float3 Ray      : TEXCOORD1;
};

VS_OUTPUT LightVS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.Position = input.Position;
    output.TexCoord = float2(input.Position.x * 0.5 + 0.5, 1 - (input.Position.y * 0.5 + 0.5)) + GBufferPixelSize;
    output.Ray = FrustumCorners[input.TexCoord.x + 2 * input.TexCoord.y];
    return output;
}

float3 decodeNormal(float2 encoded)
{
    float3 nn = float3(encoded * 2 * NormalScale - NormalScale, 1);
    float g = 2 / dot(nn, nn);
    return float3(g * nn.xy, g - 1);
}

float4 LightPS(float2 texCoord : TEXCOORD0, float3 ray : TEXCOORD1) : COLOR0
{
    float d = tex2D(DepthBuffer, texCoord).r;
    clip(0.9999 - d);
    float3 position = ray * (d * fDepthFactor / ray.z);
#ifdef USE_DISTANT
    float3 L = LightDirection;
    float attenuation = 1;
#else
    float3 L = position - LightPosition;
    float attenuation = 1 - saturate(dot(L, L) * InvLightRadiusSqr);
    L = normalize(L);
#endif
#ifdef USE_SPOTLIGHT
    attenuation *= saturate((dot(L, LightDirection) - SpotlightAngles.y) / (SpotlightAngles.x - SpotlightAngles.y));
#endif
    float4 encoded = tex2D(NormalBuffer, texCoord);
    float3 n = decodeNormal(encoded.xy);
    float nl = saturate(dot(n, L)) * attenuation;
    float3 h = normalize(L + normalize(position));
    float specular = nl * encoded.b * pow(saturate(dot(n, h)), pow(encoded.a * 10, 3));
    return float4(LightColor * nl, specular);
}
